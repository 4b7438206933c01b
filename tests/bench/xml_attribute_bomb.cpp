// What an element with tens of thousands of attributes costs the shared XML
// reader: the pack file below (60,000 attributes, 649 KB) took the XML library
// most of a minute to parse, as it checks each attribute against all earlier
// ones. Refused before parsing, it should cost about as much as one pass over its
// bytes (well under 10 ms); a pack file of 10,000 maps and an element with as
// many attributes as one may have are there to compare.
#include <benchmark/benchmark.h>

#include <tinyxml.h>

#include <string>

#include "core/storage/XmlDocument.h"

namespace {

std::string attributeBomb(int count)
{
    std::string text = "<Mappack name=\"A\"";
    for (int i = 0; i < count; ++i)
        text += " a" + std::to_string(i) + "=\"1\"";
    return text + "/>";
}

void RefuseAttributeBomb(benchmark::State& state)
{
    const std::string text = attributeBomb(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        TiXmlDocument doc;
        if (parseXmlText(text, doc))
            state.SkipWithError("the bomb was parsed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(RefuseAttributeBomb)->Arg(60000)->Arg(20000)->Unit(benchmark::kMillisecond);

void ParseWidestElementAllowed(benchmark::State& state)
{
    const std::string text = attributeBomb(kMaxXmlAttributes - 1);
    for (auto _ : state) {
        TiXmlDocument doc;
        if (!parseXmlText(text, doc))
            state.SkipWithError("refused");
    }
}
BENCHMARK(ParseWidestElementAllowed)->Unit(benchmark::kMicrosecond);

void ParsePackOfTenThousandMaps(benchmark::State& state)
{
    std::string text = "<?xml version=\"1.0\" ?>\n<Mappack name=\"A\">\n";
    for (int i = 0; i < 10000; ++i)
        text += "    <Map path=\"m" + std::to_string(i) + ".xml\" link=\"http://127.0.0.1/m" + std::to_string(i)
                + ".xml\" />\n";
    text += "</Mappack>\n";
    for (auto _ : state) {
        TiXmlDocument doc;
        if (!parseXmlText(text, doc))
            state.SkipWithError("refused");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(ParsePackOfTenThousandMaps)->Unit(benchmark::kMillisecond);

} // namespace
