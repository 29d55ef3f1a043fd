#include "apps/cli/snapshot.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "cgamap/tlc35.h"
#include "core/printable.h"
#include "core/stop.h"
#include "core/uniquefile.h"
#include "platform/emu/machine.h"
#include "platform/headless/png.h"
#include "vgamap/tlv35.h"

namespace tellura::cli {

namespace {

// The first wait for a key: the map is up. Its picture is kept and the
// machine closed, which ends the program without its quit steps (TLV35
// would save the settings there).
class FirstWait final : public emu::Host {
public:
    void idle(emu::Machine& m) override {
        if (taken) return;
        width = m.displayWidth();
        height = m.displayHeight();
        pixels = m.renderAll(false);
        taken = true;
        m.close();
    }

    bool taken = false;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

// A picture over a symbolic link replaces what the link leads to, as a
// settings save does: the link stays.
std::string throughLinks(const std::string& file) {
    namespace fs = std::filesystem;
    fs::path path = file;
    std::error_code e;
    for (int hop = 0; hop < 40 && fs::is_symlink(fs::symlink_status(path, e)); ++hop) {
        const fs::path next = fs::read_symlink(path, e);
        if (e) break;
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return path.string();
}

std::vector<std::uint32_t> scaled(const std::vector<std::uint32_t>& pixels, int width, int height, int scale) {
    std::vector<std::uint32_t> out(std::size_t(width) * height * scale * scale);
    const std::size_t outWidth = std::size_t(width) * scale;
    for (int y = 0; y < height * scale; ++y)
        for (std::size_t x = 0; x < outWidth; ++x)
            out[std::size_t(y) * outWidth + x] = pixels[std::size_t(y / scale) * width + x / scale];
    return out;
}

}  // namespace

int takeSnapshot(Program program, const CommandLine& line, const std::string& file) {
    const std::string name = commandName(program);
    FirstWait host;
    {
        emu::Machine machine;
        machine.setHost(&host);
        // No pointer in the picture, and no mouse readout.
        machine.mouse.setPresent(false);
        if (line.at) {
            const Moment& t = *line.at;
            if (line.atUniversal) machine.clock.setFixedUniversal(t.year, t.month, t.day, t.hour, t.minute, t.second);
            else machine.clock.setFixed(t.year, t.month, t.day, t.hour, t.minute, t.second);
        } else {
            machine.clock.startVirtualNow();
        }
        try {
            if (program == Program::TLV35) runTlv35LiveMap(machine.pc(), line.map);
            else runTlc35LiveMap(machine.pc());
        } catch (const WindowClosed&) {
        } catch (const FatalStop& stop) {
            std::fprintf(stderr, "%s: %s\n", name.c_str(), stop.what());
            return Stopped;
        } catch (...) {
            return reportEscapedException(name.c_str());
        }
        machine.setHost(nullptr);
    }
    if (!host.taken) {
        std::fprintf(stderr, "%s: the program ended before its map was up; no picture written\n", name.c_str());
        return Stopped;
    }
    const int w = host.width * line.scale, h = host.height * line.scale;
    // Written beside its name and renamed when whole: a failed write leaves
    // no broken picture, and an older one of that name stays until then.
    // The new file's name is short, so any name the directory takes works.
    namespace fs = std::filesystem;
    const fs::path target = throughLinks(file);
    fs::path part;
    errno = 0;
    const int fd = createUniqueFile(target.parent_path(), ".tellura-picture-", part);
    int e = errno;
    bool written = false;
    if (fd >= 0) {
        std::FILE* out = ::fdopen(fd, "wb");
        if (!out) {
            e = errno;
            ::close(fd);
        } else {
            try {
                errno = 0;
                written = emu::writePng(out, w, h,
                                        line.scale == 1 ? host.pixels
                                                        : scaled(host.pixels, host.width, host.height, line.scale));
                e = errno;
            } catch (...) {
                ::unlink(part.c_str());
                throw;
            }
        }
        if (written && std::rename(part.c_str(), target.c_str()) != 0) {
            written = false;
            e = errno;
        }
        if (!written) ::unlink(part.c_str());
    }
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the picture %s: %s\n", name.c_str(), printableText(file, 200).c_str(),
                     e ? std::strerror(e) : "the PNG could not be written");
        return Stopped;
    }
    return Ok;
}

}  // namespace tellura::cli
