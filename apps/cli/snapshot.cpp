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
#include "core/newfile.h"
#include "core/printable.h"
#include "core/stop.h"
#include "platform/emu/idlehost.h"
#include "platform/emu/machine.h"
#include "platform/headless/png.h"
#include "vgamap/tlv35.h"

namespace tellura::cli {

namespace {

// The picture the first wait for a key takes: the map is up.
struct FirstPicture {
    bool taken = false;
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
};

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
    FirstPicture first;
    // At the first wait the picture is kept and the machine closed, which
    // ends the program without its quit steps (TLV35 would save the
    // settings there).
    emu::IdleHost host;
    host.options.onIdle = [&first](emu::Machine& m) {
        if (first.taken) return;
        first.width = m.displayWidth();
        first.height = m.displayHeight();
        first.pixels = m.renderAll(false);
        first.taken = true;
        m.close();
    };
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
    if (!first.taken) {
        std::fprintf(stderr, "%s: the program ended before its map was up; no picture written\n", name.c_str());
        return Stopped;
    }
    const int w = first.width * line.scale, h = first.height * line.scale;
    // Written beside its name and renamed when whole: a failed write leaves
    // no broken picture, and an older one of that name stays until then.
    // The new file's name is short, so any name the directory takes works.
    // A picture over a symbolic link replaces what the link leads to, as a
    // settings save does: the link stays.
    FileBeside picture(writeTarget(file));
    errno = 0;
    int e = picture.create(".tellura-picture-");
    bool written = false;
    if (!e) {
        std::FILE* out = ::fdopen(picture.descriptor(), "wb");
        if (!out) {
            e = errno;
        } else {
            picture.released();   // writePng closes it
            errno = 0;
            written = emu::writePng(out, w, h,
                                    line.scale == 1 ? first.pixels
                                                    : scaled(first.pixels, first.width, first.height, line.scale));
            e = errno;
        }
        if (written) {
            e = picture.replace();
            written = e == 0;
        }
    }
    if (!written) {
        std::fprintf(stderr, "%s: cannot write the picture %s: %s\n", name.c_str(), printableText(file, 200).c_str(),
                     e ? std::strerror(e) : "the PNG could not be written");
        return Stopped;
    }
    return Ok;
}

}  // namespace tellura::cli
