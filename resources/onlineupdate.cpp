// The online update's refusal of an update program that is not the one the version file names.
#include "platform/ui/stringtable.h"
#include "resources/resourceareas.h"

namespace resources {

namespace {

const StringResource Strings[] = {
    {973, "Unable to start online update!\n(File \"%1\" is not the update program the version info names.)"},
};

}  // namespace

std::span<const StringResource> OnlineUpdateStrings()
{
    return Strings;
}

}  // namespace resources
