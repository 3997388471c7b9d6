// The AppleDouble file and the resource fork in it come from outside (an old settings file):
// whatever the bytes, reading them answers without a memory error, and a text read from a
// "STR " resource never holds more than its 255 characters.
#include "platform/core/resourcefork.h"

#include <cstdint>
#include <cstdlib>

using platform::ResourceFork;

namespace {

void readEverySetting(const QByteArray &forkBytes)
{
    const auto fork = ResourceFork::fromForkBytes(forkBytes);
    if (!fork)
        return;
    for (qint16 id = 99; id <= 114; ++id) {
        if (fork->stringResource(id).size() > 255)
            std::abort();
    }
    fork->resource(ResourceFork::typeCode("TEXT"), 128);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    if (const auto forkBytes = ResourceFork::forkOfAppleDouble(bytes))
        readEverySetting(*forkBytes);
    readEverySetting(bytes); // the same bytes as a named fork's content
    return 0;
}
