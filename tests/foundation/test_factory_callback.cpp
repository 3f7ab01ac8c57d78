/*
 * Tests creator registries keyed by name, and a small callback type. The factories and the creator
 * set file the Make functions under names whose case does not matter, and the tests tell which
 * function ran from the Kind and numbers of the shape that comes back. The callback tests bind a
 * Listener method, a raw function with an object pointer and a plain function, then read what the
 * call left in the Listener or in the plain globals.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/callback.h"
#include "foundation/creator_set.h"
#include "foundation/meta_factory.h"

namespace {

// Kind shows which creator ran, while size and depth show which arguments reached it. The
// destructor is virtual because the tests delete circles and squares through a Shape pointer.
struct Shape {
    virtual ~Shape() = default;
    virtual std::string Kind() const = 0;
    int size = 0;
    int depth = 0;
};
struct Circle : Shape {
    std::string Kind() const override { return "circle"; }
};
struct Square : Shape {
    std::string Kind() const override { return "square"; }
};

Shape* MakeCircle(int size) {
    auto* s = new Circle;
    s->size = size;
    return s;
}
Shape* MakeSquare(int size) {
    auto* s = new Square;
    s->size = size;
    return s;
}
Shape* MakeCircle2(int size, int depth) {
    auto* s = new Circle;
    s->size = size;
    s->depth = depth;
    return s;
}
Shape* MakeSquare2(int size, int depth) {
    auto* s = new Square;
    s->size = size;
    s->depth = depth;
    return s;
}

TEST(MetaFactory1, CreatesByCaseInsensitiveTypeName) {
    num::MetaFactory1<Shape, int> factory;
    EXPECT_TRUE(factory.Register("Circle", &MakeCircle));
    EXPECT_TRUE(factory.Register("square", &MakeSquare));

    std::unique_ptr<Shape> made = factory.Create("CIRCLE", 7);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), "circle");
    EXPECT_EQ(made->size, 7);
    EXPECT_EQ(factory.Create("Square", 1)->Kind(), "square");
    EXPECT_EQ(factory.Create("triangle", 1), nullptr);
    EXPECT_EQ(factory.Create("", 1), nullptr);
}

TEST(MetaFactory1, RegisterReplacesOnlyWhenAsked) {
    num::MetaFactory1<Shape, int> factory;
    factory.Register("shape", &MakeCircle);
    // A refused Register returns false and leaves the first creator in place, so "shape" still
    // makes a circle on the next line.
    EXPECT_FALSE(factory.Register("SHAPE", &MakeSquare, false));
    EXPECT_EQ(factory.Create("shape", 0)->Kind(), "circle");
    EXPECT_TRUE(factory.Register("Shape", &MakeSquare, true));
    EXPECT_EQ(factory.Create("shape", 0)->Kind(), "square");
    EXPECT_EQ(factory.Count(), 1);
    EXPECT_EQ(factory.Find("shape")->typeName, "shape") << "replacing keeps the first record's name";
}

TEST(MetaFactory1, RecordWithoutCreatorGivesNull) {
    num::MetaFactory1<Shape, int> factory;
    using Data = num::MetaFactory1<Shape, int>::MetaData;
    // A record with no creator is accepted and takes the name. Nothing here deletes it, so it
    // passes to the factory.
    EXPECT_TRUE(factory.Add("empty", new Data{"empty", nullptr}));
    // This record lives on the stack, so the factory must neither keep nor delete it when it
    // refuses the name.
    Data duplicate{"EMPTY", &MakeCircle};
    EXPECT_FALSE(factory.Add("EMPTY", &duplicate));
    EXPECT_EQ(factory.Create("empty", 3), nullptr);
    // A replace fills the missing creator in.
    EXPECT_TRUE(factory.Register("empty", &MakeCircle, true));
    EXPECT_NE(factory.Create("empty", 3), nullptr);
}

TEST(MetaFactory2, PassesBothArguments) {
    num::MetaFactory2<Shape, int, int> factory;
    EXPECT_TRUE(factory.Register("circle", &MakeCircle2, false));
    EXPECT_FALSE(factory.Register("Circle", &MakeSquare2, false));
    std::unique_ptr<Shape> made = factory.Create("CIRCLE", 4, 9);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->Kind(), "circle");
    EXPECT_EQ(made->size, 4);
    EXPECT_EQ(made->depth, 9);
    EXPECT_EQ(factory.Create("square", 1, 2), nullptr);
    EXPECT_TRUE(factory.Register("circle", &MakeSquare2, true));
    EXPECT_EQ(factory.Create("circle", 1, 2)->Kind(), "square");
}

// The kind registries' set: case-insensitive names, empty names dropped, a second creator only by
// replacing.
TEST(CreatorSet, KeepsOneCreatorANameAndReplacesOnlyWhenAsked) {
    using Creator = Shape* (*)(int, int);
    num::CreatorSet<Creator> set;
    set.Register("circle", &MakeCircle2, false);
    set.Register("", &MakeSquare2, false);
    EXPECT_FALSE(set.IsRegistered(""));
    // Refused without replace: the lookup below still gives MakeCircle2, the creator registered
    // first.
    set.Register("CIRCLE", &MakeSquare2, false);
    EXPECT_EQ(set.Find("Circle"), &MakeCircle2);
    EXPECT_EQ(set.Find("square"), nullptr);
    EXPECT_FALSE(set.IsRegistered("square"));
    set.Register("Circle", &MakeSquare2, true);
    EXPECT_EQ(set.Find("circle"), &MakeSquare2);
}

struct Listener {
    int lastId = -1;
    // Holds the caller's pointer, not a copy of the text, so a test can check that the same
    // address came through.
    const char* lastText = nullptr;
    int calls = 0;
    void OnEvent(int id, const char* text) {
        lastId = id;
        lastText = text;
        ++calls;
    }
    bool Accept(int id) { return id > 0; }
};

// A plain function has no object to record into, so its calls are noted in globals. They outlive a
// test, which is why the count is set to 0 before use.
int plainLast = 0;
int plainCalls = 0;
void PlainHandler(int id) {
    plainLast = id;
    ++plainCalls;
}

void RawThunk(void* object, int id, const char*) {
    // The factor of ten marks this route: id 4 leaves 40 here, where OnEvent would have left 4.
    static_cast<Listener*>(object)->lastId = id * 10;
}

using EventCallback = util::Callback<void(int, const char*)>;

TEST(Callback, EmptyUntilBoundAndSafeToCall) {
    EventCallback empty;
    EXPECT_TRUE(empty.IsEmpty());
    EXPECT_FALSE(empty.IsBound());
    empty(1, "ignored");

    // A null object or a null function gives an empty callback, so a later call does nothing
    // instead of going through a null pointer. This holds for the raw form too, even though a raw
    // function might not need its object.
    EXPECT_TRUE(EventCallback::Bind<&Listener::OnEvent>(static_cast<Listener*>(nullptr)).IsEmpty());
    EXPECT_TRUE(EventCallback::Bind(nullptr, &RawThunk).IsEmpty());
    EXPECT_TRUE(EventCallback::FromFunction<int>(nullptr).IsEmpty());

    util::Callback<bool(int)> emptyWithResult;
    EXPECT_FALSE(emptyWithResult(5));
}

TEST(Callback, MemberFunctionGetsItsObjectAndTheArguments) {
    Listener listener;
    const char* text = "clicked";
    EventCallback cb = EventCallback::Bind<&Listener::OnEvent>(&listener);
    ASSERT_TRUE(cb.IsBound());
    EXPECT_EQ(cb.GetObject(), &listener);
    cb(14, text);
    EXPECT_EQ(listener.lastId, 14);
    EXPECT_EQ(listener.lastText, text);
    EXPECT_EQ(listener.calls, 1);

    // Two callbacks bound separately to the same object and method compare equal.
    EXPECT_EQ(cb, EventCallback::Bind<&Listener::OnEvent>(&listener));
    cb.Clear();
    // After Clear the call reaches nobody, so the count stays at 1.
    cb(15, text);
    EXPECT_EQ(listener.calls, 1);

    auto accept = util::Callback<bool(int)>::Bind<&Listener::Accept>(&listener);
    EXPECT_TRUE(accept(3));
    EXPECT_FALSE(accept(0));
}

TEST(Callback, RawFunctionAndPlainFunctionForms) {
    Listener listener;
    EventCallback raw = EventCallback::Bind(&listener, &RawThunk);
    raw(4, nullptr);
    EXPECT_EQ(listener.lastId, 40);

    plainCalls = 0;
    // PlainHandler takes only the id. The callback still has the two-argument signature and drops
    // the text when it calls.
    EventCallback plain = EventCallback::FromFunction(&PlainHandler);
    ASSERT_TRUE(plain.IsBound());
    plain(21, "second argument is not passed");
    EXPECT_EQ(plainLast, 21);
    EXPECT_EQ(plainCalls, 1);
}

} // namespace
