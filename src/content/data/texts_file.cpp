/*
 * Fills a text table from the texts file, either the world's own for play or a throwaway one for
 * checking, through one shared reader so both meet the same faults.
 */
#include "content/data/texts_file.hpp"

#include "content/data/data_files.hpp"
#include "platform/core/log.hpp"
#include "platform/data/json_reader.hpp"
#include "run/texts.hpp"

namespace content {
namespace {

void readInto(TextTable& table, eng::data::Problems& problems) {
    const std::optional<std::string> file =
        requiredDataFile(kTextsFile, "every interface text shows as its key", problems);
    if (!file) {
        // Clears texts from an earlier load, so the table matches the reported consequence.
        table = TextTable{};
        return;
    }
    readTextTable(*file, dataFileLabel(kTextsFile), table, problems);
}

} // namespace

void loadTexts(eng::World& world) {
    eng::data::Problems problems;
    readInto(textTable(world), problems);
    eng::data::warnOnePerCause(problems.lines);
}

void checkTexts(eng::data::Problems& problems) {
    // Dropped on return; only the faults are kept.
    TextTable scratch;
    readInto(scratch, problems);
}

} // namespace content
