#pragma once
// The framework hooks object: the one object through which the hidden-object framework asks the concrete
// game for its names and numbers. The game derives its own class and creates exactly one instance.
#include <string>

namespace hom {

class HOMSysOpt {
public:
    // The recorded instance; none before one is constructed or after it is destroyed.
    static HOMSysOpt* Instance();

    HOMSysOpt();
    virtual ~HOMSysOpt();
    HOMSysOpt(const HOMSysOpt&) = delete;
    HOMSysOpt& operator=(const HOMSysOpt&) = delete;

    // Numbered data names: name, name + "_" + b ("%.3i"), name + a ("%.3i"), or name + a + "_" + b, by
    // which of a and b are not negative.
    virtual std::string FormatIndexedName(const std::string& name, int a, int b) const;
    // The sub-game a new profile starts in.
    virtual std::string GetMainSubGameName() const;

    // The base class's numbering, for callers that may run before the game has made its hooks object
    // (the data tools and tests).
    static std::string DefaultIndexedName(const std::string& name, int a, int b);
};

// The hooks object's numbering, or the base one while there is no hooks object.
std::string FormatIndexedName(const std::string& name, int a, int b);

} // namespace hom
