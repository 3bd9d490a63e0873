// picture-sizes: prints "FILE WIDTHxHEIGHT" for every committed picture, for checks by other
// programs that read the files on their own.
#include <cstdio>

#include "tests/picturegen/expected_pictures.h"

int main() {
    for (const ExpectedPicture& p : kExpectedPictures) {
        std::printf("%s %dx%d\n", p.file(), p.width, p.height);
    }
    return 0;
}
