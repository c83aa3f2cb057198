# Every dependency is looked up here, once, as one imported target (Debian packages:
# scripts/install-deps.sh installs them).
find_package(Threads REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(CAIRO REQUIRED IMPORTED_TARGET cairo)           # PkgConfig::CAIRO
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)    # PkgConfig::FREETYPE
pkg_check_modules(X11 REQUIRED IMPORTED_TARGET x11)               # PkgConfig::X11
pkg_check_modules(TINYXML REQUIRED IMPORTED_TARGET tinyxml)       # PkgConfig::TINYXML
pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)               # PkgConfig::STB
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)       # PkgConfig::SNDFILE

# The VST3 SDK sources, compiled into the target vst3_sdk.
include(Vst3Sdk)

# Free fonts serving the editor's three font identifiers.
find_file(FERROLUN2_FONT_ROBOTO Roboto-Regular.ttf REQUIRED NO_DEFAULT_PATH
          PATHS /usr/share/fonts/truetype/roboto/unhinted/RobotoTTF /usr/share/fonts/truetype/roboto/unhinted)
find_file(FERROLUN2_FONT_SANS DejaVuSans.ttf REQUIRED NO_DEFAULT_PATH PATHS /usr/share/fonts/truetype/dejavu)
find_file(FERROLUN2_FONT_SANS_BOLD DejaVuSans-Bold.ttf REQUIRED NO_DEFAULT_PATH
          PATHS /usr/share/fonts/truetype/dejavu)

if(FERROLUN2_BUILD_TESTS)
  find_package(GTest REQUIRED)
  find_package(benchmark REQUIRED)
endif()
