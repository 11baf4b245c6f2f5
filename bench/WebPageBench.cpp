// Stranger's pages at the web view's bounds, each parsed and laid out at a phone's width as a web view shows
// it: a table asking for more grid cells than the page may have, tables nested as deep as they may be, floats
// and table cells a style sheet makes nested hundreds deep, table parts a style sheet makes among thousands
// of words (a table holding them, cells between them) or nested in one another, style sheets of thousands of
// rules over thousands of elements (rules that match every element, rules that match none, rules that search
// every ancestor), a megabyte of short words or of white space. Each must show within a second; PlainPage and
// DeepPlainPage, the same elements with no style and no table (the latter as deep as the rules that search
// ancestors lay them), are there for scale. Unpaired: no other engine lays these pages out here.

#include <string>

#include <benchmark/benchmark.h>

#include "platform/ui/WebPage.h"
#include "support/RatioReporter.h"

namespace {

std::string webBenchRepeated(const std::string& piece, int times) {
    std::string text;
    for (int time = 0; time < times; ++time) {
        text += piece;
    }
    return text;
}

std::string webBenchRules(const std::string& before, const std::string& after, int count) {
    std::string rules = "<style>";
    for (int rule = 0; rule < count; ++rule) {
        rules += before + std::to_string(rule) + after;
    }
    return rules + "</style>";
}

const std::string& webBenchElements() {
    static const std::string elements = webBenchRepeated("<div class=c1><p>字 x</p></div>", 4500);
    return elements;
}

void webBenchLayOut(benchmark::State& state, const std::string& html) {
    for (auto _ : state) {
        ui::WebPage page(html, "https://edu.example/");
        benchmark::DoNotOptimize(page.layout({375, 667}));
    }
}

void PlainPage(benchmark::State& state) {
    webBenchLayOut(state, webBenchElements());
}

void RulesMatchingEveryElement(benchmark::State& state) {
    webBenchLayOut(state, webBenchRules("p.x", ",p{color:red}", 20000) + webBenchElements());
}

void RulesMatchingNone(benchmark::State& state) {
    webBenchLayOut(state, webBenchRules(".c", "{color:red}", 20000) + webBenchElements());
}

void RulesSearchingAncestors(benchmark::State& state) {
    webBenchLayOut(state, webBenchRules("span div p.y", ",div div p{color:red}", 5000) +
                              webBenchRepeated("<div>", 250) + webBenchElements());
}

void DeepPlainPage(benchmark::State& state) {
    webBenchLayOut(state, webBenchRepeated("<div>", 250) + webBenchElements());
}

void WideTallTable(benchmark::State& state) {
    webBenchLayOut(state, "<table><tr>" + webBenchRepeated("<td colspan=1000>x", 4) + "</tr>" +
                              webBenchRepeated("<tr><td rowspan=65534>y", 4000) + "</table>");
}

void NestedTables(benchmark::State& state) {
    webBenchLayOut(state, webBenchRepeated("<table><tr><td>x", 300));
}

void NestedFloats(benchmark::State& state) {
    webBenchLayOut(state, webBenchRepeated("<div style=\"float:left\">w ", 250));
}

void NestedStyleTableCells(benchmark::State& state) {
    webBenchLayOut(state, "<style>div{display:table-cell}</style>" + webBenchRepeated("<div>w ", 250));
}

void StyleTableOfWords(benchmark::State& state) {
    webBenchLayOut(state, "<p style=\"display:table\">" + webBenchRepeated("w ", 50000));
}

void FlatStyleCells(benchmark::State& state) {
    webBenchLayOut(state,
                   "<style>div{display:table-cell}</style>" + webBenchRepeated("<div>w</div>w ", 9000));
}

void NestedStyleTables(benchmark::State& state) {
    webBenchLayOut(state, "<style>div{display:table-cell}p{display:table}</style>" +
                              webBenchRepeated("<div>w <p>v ", 330));
}

void ShortWords(benchmark::State& state) {
    webBenchLayOut(state, webBenchRepeated("w ", 512 * 1024));
}

void WhiteSpace(benchmark::State& state) {
    webBenchLayOut(state, "<p>x" + webBenchRepeated(" ", 1024 * 1024 - 8) + "</p>");
}

BENCHMARK(ShortWords)->Name("WebPageAtTheBounds/ShortWords")->Unit(benchmark::kMillisecond);
BENCHMARK(WhiteSpace)->Name("WebPageAtTheBounds/WhiteSpace")->Unit(benchmark::kMillisecond);
BENCHMARK(PlainPage)->Name("WebPageAtTheBounds/PlainPage")->Unit(benchmark::kMillisecond);
BENCHMARK(RulesMatchingEveryElement)->Name("WebPageAtTheBounds/RulesMatchingEveryElement")->Unit(benchmark::kMillisecond);
BENCHMARK(RulesMatchingNone)->Name("WebPageAtTheBounds/RulesMatchingNone")->Unit(benchmark::kMillisecond);
BENCHMARK(RulesSearchingAncestors)->Name("WebPageAtTheBounds/RulesSearchingAncestors")->Unit(benchmark::kMillisecond);
BENCHMARK(DeepPlainPage)->Name("WebPageAtTheBounds/DeepPlainPage")->Unit(benchmark::kMillisecond);
BENCHMARK(WideTallTable)->Name("WebPageAtTheBounds/WideTallTable")->Unit(benchmark::kMillisecond);
BENCHMARK(NestedTables)->Name("WebPageAtTheBounds/NestedTables")->Unit(benchmark::kMillisecond);
BENCHMARK(NestedFloats)->Name("WebPageAtTheBounds/NestedFloats")->Unit(benchmark::kMillisecond);
BENCHMARK(NestedStyleTableCells)->Name("WebPageAtTheBounds/NestedStyleTableCells")->Unit(benchmark::kMillisecond);
BENCHMARK(StyleTableOfWords)->Name("WebPageAtTheBounds/StyleTableOfWords")->Unit(benchmark::kMillisecond);
BENCHMARK(FlatStyleCells)->Name("WebPageAtTheBounds/FlatStyleCells")->Unit(benchmark::kMillisecond);
BENCHMARK(NestedStyleTables)->Name("WebPageAtTheBounds/NestedStyleTables")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    return lumesca::bench::runWithRatios(argc, argv);
}
