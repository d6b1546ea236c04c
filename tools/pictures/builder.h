// The picture builder: the two answer-sheet pages drawn in the 640 x 200 mode
// with the run-time's own drawing commands and font, the figure recipes drawn
// the same way, and the picture files written from the emulated CGA memory.
// It also checks a sheet picture the way the course will use it: every circle
// filled from its centre and cleared again, exactly as a mark and its removal.
//
// Everything here draws on the emulated PC's one screen, so no two of these
// calls may run at the same time; each leaves the screen in the state it drew.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace kvpics {

constexpr int kImageBytes = 16384;      // a whole CGA screen, both banks
constexpr int kPictureHeaderBytes = 7;  // type X: a header the loader skips
constexpr int kMaxRunLength = 127;      // type C: counts are signed bytes

using CgaImage = std::array<std::uint8_t, kImageBytes>;
using Bytes = std::vector<std::uint8_t>;

// ---- the answer sheet's geometry, as the course computes it ----

constexpr int kSheetPages = 2;
constexpr int kPlacesPerPage = 21;
constexpr int kLetters = 5;        // A to E
constexpr int kCircleRadius = 14;  // the practice sheet's circles

// Where the course puts everything of one place (1 to 21) of a page.
struct SheetPlace {
    int boxRow;                           // text row of the question's line
    int boxColumn;                        // text column of the number's first cell
    int circleRow;                        // pixel row of the circle centres
    int firstCircle;                      // pixel column of letter A's circle centre
    int pointerRow;                       // pixel row of the "^" under the number or a letter
    int letterColumn(int letter) const;   // text column of letter 1..5
    int circleColumn(int letter) const;   // pixel column of its circle's centre
    int pointerColumn(int letter) const;  // pixel column of the "^" (0: the number)
};

SheetPlace sheetPlace(int place);  // a place outside 1..21 is taken as the nearest one
// The question number the page shows at a place: page 1 from 1, page 2 from 22.
int questionAt(int page, int place);

// ---- drawing ----

// SCREEN 6 and the whole page (1 or 2) drawn on the emulated screen.
void drawSheetPage(int page);

// The emulated CGA memory as it stands, and back.
CgaImage screenImage();
void showImage(const CgaImage& image);

// Runs a figure recipe (see content/KV12/pictures/README.md) on a cleared
// screen in the 320 x 200 mode. False with `error` naming the line when a
// statement is not one a recipe may hold.
bool drawRecipe(const std::string& text, std::string& error);

// ---- picture files ----

// Type X: 7 header bytes (segment B800h, offset 0, length 16,384), the image.
Bytes pictureFileX(const CgaImage& image);
// Type C: value and count pairs, counts 1 to 127, covering the whole image so
// that no byte of an earlier picture survives in the loader's buffer.
Bytes pictureFileC(const CgaImage& image);
// The image a type C file decodes to, over an all-zero buffer.
CgaImage decodePictureC(const Bytes& file);

bool readBytes(const std::string& path, Bytes& bytes, std::string& error);
bool writeBytes(const std::string& path, const Bytes& bytes, std::string& error);

// ---- the check the build and the course lint run on a sheet picture ----

// Problems of a type X sheet picture for `page`, empty when there are none:
// its size; dots where the course writes its heading, prompt, box and pointer;
// the number and the five letters of every place; and at every letter, the
// course's mark (the letter's cell blanked, FILL from the circle's centre) must
// stay inside the circle and fill it, and its removal (CLRFIL in colour 0, the
// letter written again) must give back the picture exactly.
std::vector<std::string> checkSheetPicture(const Bytes& file, int page);

// Problems of a type C figure picture, empty when there are none: it must be
// whole pairs that decode to exactly one screen, so that no byte of the
// picture loaded before it is merged along with it.
std::vector<std::string> checkFigurePicture(const Bytes& file);

struct PictureProblem {
    std::string file;  // the file's name in the directory
    std::string message;
};

// Both checks over a built course directory: PAGE1.PIC and PAGE2.PIC must be
// there and sound, and so must every .CMP file there.
std::vector<PictureProblem> checkCoursePictures(const std::string& directory);

}  // namespace kvpics
