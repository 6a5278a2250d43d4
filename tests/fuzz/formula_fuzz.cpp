// Any text through the function parser: it must come back with a code,
// evaluate, and give its canonical form, without crashing, hanging or
// growing without bound. A second text loaded on the same evaluator covers
// the path where a faulty declaration part keeps the earlier terms.
#include "formula/engine/functionevaluator.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    // Two texts, cut at the first byte 0x01 when there is one.
    const std::size_t cut = input.find('\x01');
    const std::string_view first = input.substr(0, cut);
    const std::string_view second = cut == std::string_view::npos ? std::string_view() : input.substr(cut + 1);

    marlog::formula::FunctionEvaluator f;
    for (const std::string_view text : {first, second}) {
        const auto result = f.SetFunction(text);
        if (result.code > 38)
            __builtin_trap();
        double value = 1.5;
        for (const auto& binding : f.Declarations().Bindings()) {
            f.SetChannelValue(value, binding.channel);
            value = -value * 3.0;
        }
        f.Calculate();
        f.Calculate();
        if (f.CanonicalText().size() < 4)
            __builtin_trap();
        if (cut == std::string_view::npos)
            break;
    }
    return 0;
}
