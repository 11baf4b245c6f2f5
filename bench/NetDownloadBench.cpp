// A 50 MB document streamed to a file over loopback, in the same run: the resumable download (chunks to a
// partial file beside the document, progress handed to the main loop, the partial file renamed onto the
// document at the end) against raw libcurl writing the same body with fwrite to a file beside the document
// and renaming it onto the document, as a download must so that a killed transfer never leaves half a file
// under the document's name. Each side reports how much its resident memory grew over the transfer, which
// stays flat when no whole body is held in memory.

#include <curl/curl.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "platform/net/HttpClient.h"
#include "platform/net/ResumableDownload.h"
#include "platform/os/RunLoop.h"
#include "support/LoopbackServer.h"
#include "support/RatioReporter.h"
#include "support/RealTimeWait.h"

namespace {

constexpr std::size_t kDocumentBytes = 50u * 1024 * 1024;

// Resident set size in kilobytes, from /proc.
long netBenchResidentKilobytes() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            long kilobytes = 0;
            status >> kilobytes;
            return kilobytes;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

std::size_t netBenchWrite(char* data, std::size_t size, std::size_t count, void* file) {
    return std::fwrite(data, size, count, static_cast<std::FILE*>(file));
}

struct NetBenchServer {
    NetBenchServer() {
        std::string body(kDocumentBytes, '\0');
        for (std::size_t i = 0; i < body.size(); ++i) {
            body[i] = static_cast<char>(i * 131 % 251);
        }
        server.on("GET", "/doc.pdf", [body = std::move(body)](const lumesca::test::LoopbackRequest&) {
            return lumesca::test::LoopbackResponse{.body = body, .contentType = "application/pdf"};
        });
    }
    lumesca::test::LoopbackServer server;
};

NetBenchServer& netBenchServer() {
    static NetBenchServer shared;
    return shared;
}

const std::filesystem::path& netBenchFile() {
    static const auto file = std::filesystem::temp_directory_path() / "lumesca-net-bench.pdf";
    return file;
}

const std::filesystem::path& netBenchPartialFile() {
    static const auto file = std::filesystem::temp_directory_path() / ".lumesca-net-bench.pdf.part";
    return file;
}

void netBenchOurs(benchmark::State& state) {
    const std::string url = netBenchServer().server.url("/doc.pdf");
    const auto client = std::make_shared<net::HttpClient>();
    long growth = 0;
    for (auto _ : state) {
        const long before = netBenchResidentKilobytes();
        bool done = false;
        std::uint64_t reports = 0;
        const auto download = net::ResumableDownload::start(
            client, url, netBenchFile(), net::ResumableDownload::Start::Fresh,
            [&reports](std::uint64_t, std::uint64_t) { ++reports; },
            [&done](const net::HttpResponse&) { done = true; });
        lumesca::test::runMainLoopUntil([&done] { return done; });
        growth = std::max(growth, netBenchResidentKilobytes() - before);
        benchmark::DoNotOptimize(reports);
    }
    state.counters["rss_growth_kB"] = static_cast<double>(growth);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDocumentBytes));
}

void netBenchRaw(benchmark::State& state) {
    const std::string url = netBenchServer().server.url("/doc.pdf");
    long growth = 0;
    for (auto _ : state) {
        const long before = netBenchResidentKilobytes();
        std::FILE* file = std::fopen(netBenchPartialFile().c_str(), "wb");
        CURL* easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &netBenchWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, file);
        curl_easy_perform(easy);
        curl_easy_cleanup(easy);
        std::fclose(file);
        std::filesystem::rename(netBenchPartialFile(), netBenchFile());
        growth = std::max(growth, netBenchResidentKilobytes() - before);
    }
    state.counters["rss_growth_kB"] = static_cast<double>(growth);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDocumentBytes));
}

}  // namespace

int main(int argc, char** argv) {
    curl_global_init(CURL_GLOBAL_DEFAULT);
    netBenchServer();
    benchmark::RegisterBenchmark("Download50MB/ours", netBenchOurs)->UseRealTime()->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Download50MB/raw", netBenchRaw)->UseRealTime()->Unit(benchmark::kMillisecond);
    const int result = lumesca::bench::runWithRatios(argc, argv);
    std::filesystem::remove(netBenchFile());
    std::filesystem::remove(netBenchPartialFile());
    return result;
}
