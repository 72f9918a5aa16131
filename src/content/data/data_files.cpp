#include "content/data_files.hpp"

namespace content {

std::optional<std::string_view> dataFile(std::string_view path) {
    for (std::size_t i = 0; i < detail::embeddedFileCount; ++i) {
        const detail::EmbeddedFile& f = detail::embeddedFiles[i];
        if (path == f.path)
            return std::string_view(reinterpret_cast<const char*>(f.bytes), f.size);
    }
    return std::nullopt;
}

std::vector<std::string_view> dataFileNames() {
    std::vector<std::string_view> out;
    for (std::size_t i = 0; i < detail::embeddedFileCount; ++i)
        out.emplace_back(detail::embeddedFiles[i].path);
    return out;
}

} // namespace content
