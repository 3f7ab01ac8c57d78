#pragma once
// Factories of objects by type name: a case-insensitive set of {type name, creator} records.
// An unknown type name gives null; reporting it is the caller's business.
#include <memory>
#include <string>
#include <utility>

#include "foundation/named_set.h"

namespace num {

namespace detail {

template <typename Record> class FactoryRecords : public NamedSet<Record> {
public:
    FactoryRecords() : NamedSet<Record>(true, true) {}

    // A present name takes the new creator only when replace is set.
    template <typename CreatorT>
    bool RegisterCreator(const std::string& typeName, CreatorT creator, bool replace) {
        if (Record* present = this->Find(typeName)) {
            if (!replace) {
                return false;
            }
            present->creator = creator;
            return true;
        }
        auto record = std::make_unique<Record>(Record{typeName, creator});
        return this->Add(typeName, record);
    }
};

} // namespace detail

template <typename Base, typename Arg> struct MetaFactory1Data {
    using Creator = Base* (*)(Arg);
    std::string typeName;
    Creator creator = nullptr;
};

template <typename Base, typename Arg>
class MetaFactory1 : public detail::FactoryRecords<MetaFactory1Data<Base, Arg>> {
public:
    using MetaData = MetaFactory1Data<Base, Arg>;
    using Creator = typename MetaData::Creator;

    bool Register(const std::string& typeName, Creator creator, bool replace = false) {
        return this->RegisterCreator(typeName, creator, replace);
    }

    // The creator's object, owned by the caller; null for an unknown name or a record without creator.
    std::unique_ptr<Base> Create(const std::string& typeName, Arg arg) const {
        const MetaData* record = this->Find(typeName);
        if (record == nullptr || record->creator == nullptr) {
            return nullptr;
        }
        return std::unique_ptr<Base>(record->creator(std::forward<Arg>(arg)));
    }
};

template <typename Base, typename Arg1, typename Arg2> struct MetaFactory2Data {
    using Creator = Base* (*)(Arg1, Arg2);
    std::string typeName;
    Creator creator = nullptr;
};

template <typename Base, typename Arg1, typename Arg2>
class MetaFactory2 : public detail::FactoryRecords<MetaFactory2Data<Base, Arg1, Arg2>> {
public:
    using MetaData = MetaFactory2Data<Base, Arg1, Arg2>;
    using Creator = typename MetaData::Creator;

    bool Register(const std::string& typeName, Creator creator, bool replace = false) {
        return this->RegisterCreator(typeName, creator, replace);
    }

    std::unique_ptr<Base> Create(const std::string& typeName, Arg1 arg1, Arg2 arg2) const {
        const MetaData* record = this->Find(typeName);
        if (record == nullptr || record->creator == nullptr) {
            return nullptr;
        }
        return std::unique_ptr<Base>(record->creator(std::forward<Arg1>(arg1), std::forward<Arg2>(arg2)));
    }
};

} // namespace num
