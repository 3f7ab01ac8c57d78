#pragma once
// An {object, function} pair. The function is a thunk that receives the object and the event's
// arguments; member functions are bound through a generated thunk, so nothing depends on the size of
// a member-function pointer.
//     auto cb = util::Callback<void(int, ui::UIWidget*)>::Bind<&Menu::OnClick>(menu);
//     cb(14, widget);
#include <type_traits>

namespace util {

template <typename Signature> class Callback;

template <typename R, typename... Args> class Callback<R(Args...)> {
public:
    using Function = R (*)(void* object, Args... args);

    Callback() = default;

    // A null object gives the empty callback.
    static Callback Bind(void* object, Function function) {
        if (object == nullptr) {
            return Callback();
        }
        return Callback(object, function);
    }

    template <auto Method, typename T> static Callback Bind(T* object) {
        if (object == nullptr) {
            return Callback();
        }
        return Callback(static_cast<void*>(object), &MemberThunk<Method, T>);
    }

    // Calls a plain function with the first event argument; null gives the empty callback.
    template <typename First> static Callback FromFunction(R (*function)(First)) {
        static_assert(sizeof...(Args) >= 1, "a plain-function callback needs an event argument");
        if (function == nullptr) {
            return Callback();
        }
        return Callback(reinterpret_cast<void*>(function), &PlainThunk<First>);
    }

    bool IsBound() const { return object != nullptr || function != nullptr; }
    bool IsEmpty() const { return !IsBound(); }
    explicit operator bool() const { return IsBound(); }

    // An empty callback does nothing (and gives a value-initialised result).
    R operator()(Args... args) const {
        if (function == nullptr) {
            if constexpr (std::is_void_v<R>) {
                return;
            } else {
                return R{};
            }
        }
        return function(object, args...);
    }

    void Clear() {
        object = nullptr;
        function = nullptr;
    }

    void* GetObject() const { return object; }
    Function GetFunction() const { return function; }

    bool operator==(const Callback& other) const {
        return object == other.object && function == other.function;
    }

private:
    Callback(void* object, Function function) : object(object), function(function) {}

    template <auto Method, typename T> static R MemberThunk(void* object, Args... args) {
        return (static_cast<T*>(object)->*Method)(args...);
    }

    template <typename First> static R PlainThunk(void* object, Args... args) {
        auto plain = reinterpret_cast<R (*)(First)>(object);
        return CallFirst(plain, args...);
    }
    template <typename First, typename A0, typename... Rest>
    static R CallFirst(R (*plain)(First), A0 first, Rest...) {
        return plain(first);
    }

    void* object = nullptr;
    Function function = nullptr;
};

} // namespace util
