#include "scene/biped_library.h"

#include "foundation/log.h"

namespace bones {

BipedLibrary& BipedLibrary::Instance() {
    static BipedLibrary library;
    return library;
}

BipedLibrary::BipedLibrary() {
    // The animation archive is read once bipeds exist; the library starts empty.
    ELOG(MSG_INIT) << "Biped library created with no animations";
}

} // namespace bones
