// One libFuzzer target: TOBRIX_FUZZ_READER names the reader of Readers.h it feeds.
#include "Readers.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    (void)fuzz::TOBRIX_FUZZ_READER(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
