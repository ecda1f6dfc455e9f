// The project file's reader (SerializeProject) over any bytes. Beyond not crashing: what a read
// gives writes back, and that file reads again and writes the same bytes, so the reader and the
// writer agree on every field and link that survives a read.
#include "FuzzCheck.h"

#include "data/DataNode.h"
#include "files/ProjectFile.h"

#include <utility>

namespace {

// A document's side of the data, holding what a read gave.
struct Holder {
    CDataNode root;
    CDataSet computed;
    CDataSet graphs;
    ProjectSource source;

    explicit Holder(ProjectContent&& content) {
        for (auto& folder : content.folders) {
            root.AddChild(std::move(folder));
        }
        for (auto& series : content.computed) {
            computed.AddChild(std::move(series));
        }
        for (auto& graph : content.graphs) {
            graphs.AddChild(std::move(graph));
        }
        source = {&root, &computed, &graphs, content.viewWords.value_or(ProjectViewWords{}),
                  content.projectWord.value_or(0)};
    }
};

// Stored video names are looked up in a folder that does not exist, so that no input depends on
// the files around the fuzzer.
constexpr const char* kNoFolder = "/nonexistent-quarlint-fuzz";

std::vector<std::uint8_t> WriteBack(ProjectContent&& content) {
    const Holder holder(std::move(content));
    CArchiveWriter out;
    FUZZ_CHECK(SerializeProject(holder.source, out).ok());
    return out.Bytes();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CArchiveReader in(std::span<const std::uint8_t>(data, size));
    auto first = SerializeProject(in, kNoFolder, LoggerKind::External);
    if (!first.ok()) {
        return 0;
    }
    const std::vector<std::uint8_t> written = WriteBack(std::move(first).value());
    CArchiveReader again(written);
    auto second = SerializeProject(again, kNoFolder, LoggerKind::External);
    FUZZ_CHECK(second.ok());
    FUZZ_CHECK(WriteBack(std::move(second).value()) == written);
    return 0;
}
