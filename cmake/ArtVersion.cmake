# Writes the painter's version (ArtPainter::kVersion) into OUT: a hash of the sources that decide a painted
# picture's pixels, so any change to them makes the art cache paint its pictures again. Touches OUT only
# when the version changed.
#   cmake -DSOURCE_DIR=... -DOUT=... -DFILES=a:b:c -P ArtVersion.cmake (paths below SOURCE_DIR)
string(REPLACE ":" ";" FILES "${FILES}")
set(all "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SOURCE_DIR}/${file}" hash)
  string(APPEND all "${file} ${hash}\n")
endforeach()
string(SHA256 version "${all}")
string(SUBSTRING "${version}" 0 16 version)
set(text "// Written by cmake/ArtVersion.cmake from the painter's sources.
#include \"platform/sdl/ArtPainter.h\"

namespace Zelk::Sdl {
const char* const ArtPainter::kVersion = \"${version}\";
} // namespace Zelk::Sdl
")
file(WRITE "${OUT}.new" "${text}")
file(COPY_FILE "${OUT}.new" "${OUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUT}.new")
