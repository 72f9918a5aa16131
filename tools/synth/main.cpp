// ruvu_synth OUTPUT_DIR [NAME...]: renders the game's music and sounds and writes them as Ogg
// Vorbis (NAME.ogg, plus any text files a piece adds). With names, only those pieces.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "dsp/buffer.hpp"
#include "dsp/encoder.hpp"
#include "dsp/oscillators.hpp"
#include "pieces/pieces.hpp"

namespace fs = std::filesystem;

namespace {

constexpr float kQuality = 0.4f;

// Writes through a temporary file, so a reader never sees half a file.
void writeFile(const fs::path& path, const void* data, std::size_t size) {
    // The temporary file sits beside its target, so the rename stays within one directory.
    const fs::path temp = path.string() + ".part";
    {
        // The inner block closes the stream, flushing its buffer, before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        if (!out)
            throw std::runtime_error("cannot write " + temp.string());
    }
    fs::rename(temp, path);
}

// Chains the name's bytes through seedOf, so a piece gets the same stream serial on each run and
// the order of letters matters.
std::uint32_t serialOf(const std::string& name) {
    std::uint32_t h = 0;
    for (unsigned char c : name)
        h = synth::seedOf(h, c);
    return h;
}

void renderPiece(const synth::Piece& piece, const fs::path& dir) {
    const synth::Rendered r = piece.render();
    const std::string name = piece.name;
    synth::Tags tags = {{"TITLE", name}, {"ARTIST", "Ruvuruzav Skies"}};
    if (r.loops) {
        // The loop covers the whole piece. Its length is the size of one channel, so it counts
        // frames, not samples summed over the channels.
        tags.emplace_back("LOOPSTART", "0");
        tags.emplace_back("LOOPLENGTH", std::to_string(r.channels[0].size()));
    }
    const auto bytes =
        synth::encodeWithHeadroom(r.channels, synth::kSampleRate, kQuality, serialOf(name), tags);
    writeFile(dir / (name + ".ogg"), bytes.data(), bytes.size());
    // Sidecars come after the audio, so a failed encode leaves them unwritten.
    for (const auto& [file, text] : r.sidecars)
        writeFile(dir / file, text.data(), text.size());
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: ruvu_synth OUTPUT_DIR [NAME...]\n");
        return 2;
    }
    const fs::path dir = argv[1];
    std::vector<const synth::Piece*> todo;
    for (const synth::Piece& p : synth::allPieces()) {
        const bool wanted = argc == 2 || std::any_of(argv + 2, argv + argc, [&](const char* n) {
                                return p.name == std::string(n);
                            });
        if (wanted)
            todo.push_back(&p);
    }
    // Each name given has to account for a piece of its own; a shortfall stops the run before any
    // output is made.
    if (todo.size() < static_cast<std::size_t>(std::max(0, argc - 2))) {
        std::fprintf(stderr, "ruvu_synth: unknown piece name\n");
        return 2;
    }
    std::error_code ec;
    // A directory that already exists is not an error here.
    fs::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "ruvu_synth: cannot create %s: %s\n", dir.c_str(),
                     ec.message().c_str());
        return 1;
    }

    // Pieces are independent, so they render side by side; each one's bytes do not depend on
    // which thread made it.
    std::atomic<std::size_t> next{0};
    std::mutex errorLock;
    std::string error;
    // Each worker takes the next free index until the list runs out; the atomic increment keeps
    // two workers from getting the same piece. Exceptions are caught here because one leaving a
    // thread would end the program. A failed piece doesn't stop the others, and the message kept
    // is that of the last failure recorded.
    auto worker = [&] {
        for (std::size_t i = next++; i < todo.size(); i = next++) {
            try {
                renderPiece(*todo[i], dir);
            } catch (const std::exception& e) {
                const std::lock_guard lock(errorLock);
                error = std::string(todo[i]->name) + ": " + e.what();
            }
        }
    };
    // hardware_concurrency may return 0 when the count is unknown, hence the lower bound of 1. The
    // upper bound avoids idle threads: 3 pieces on 8 cores start 3.
    const unsigned threads =
        std::clamp(std::thread::hardware_concurrency(), 1u, static_cast<unsigned>(todo.size()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    // Once all threads have joined, error can be read without the lock.
    for (auto& t : pool)
        t.join();
    if (!error.empty()) {
        std::fprintf(stderr, "ruvu_synth: %s\n", error.c_str());
        return 1;
    }
    std::printf("ruvu_synth: %zu sounds in %s\n", todo.size(), dir.c_str());
    return 0;
}
