// xm-section-times FILE: the music time, in ms, at which each pattern of the order starts, at
// the nominal tempo: the module's speed and tempo, changed by F effects (tempo from 0x20 up).
#include <cstdio>
#include <exception>

#include "xm_reader.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: xm-section-times FILE\n");
        return 2;
    }
    try {
        const xm_test::Module m = xm_test::readXm(xm_test::readFile(argv[1]));
        int speed = m.speed;
        int bpm = m.bpm;
        double ms = 0;
        for (int i = 0; i < m.songLength; ++i) {
            std::printf("%.1f\n", ms);
            const xm_test::Pattern& p = m.patterns.at(m.order.at(i));
            for (int row = 0; row < p.rows; ++row) {
                for (int ch = 0; ch < m.channels; ++ch) {
                    const xm_test::Cell& c = p.cells[row * m.channels + ch];
                    if (c.effect == 0xF && c.param > 0) {
                        (c.param < 0x20 ? speed : bpm) = c.param;
                    }
                }
                // A tick lasts 2.5 / bpm seconds.
                ms += speed * 2500.0 / bpm;
            }
        }
        std::printf("%.1f\n", ms);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "xm-section-times: %s\n", e.what());
        return 1;
    }
    return 0;
}
