# The fonts tests see: a few faces from the Debian font packages, linked
# into a folder of the build tree, and a fontconfig configuration that
# lists only that folder (with the system's rules for metric-compatible
# families), so that results do not change when the machine gains fonts.
# Tests point FONTCONFIG_FILE at TAMBER_TEST_FONTS_CONF.
set(test_fonts_dir "${CMAKE_BINARY_DIR}/test-fonts")
set(test_font_files
  truetype/dejavu/DejaVuSans.ttf
  truetype/dejavu/DejaVuSans-Bold.ttf
  truetype/liberation2/LiberationSans-Regular.ttf
  truetype/liberation2/LiberationSerif-Regular.ttf
  truetype/liberation2/LiberationMono-Regular.ttf
  opentype/cantarell/Cantarell-Regular.otf)

file(MAKE_DIRECTORY "${test_fonts_dir}/fonts" "${test_fonts_dir}/cache")
foreach(font IN LISTS test_font_files)
  set(source "/usr/share/fonts/${font}")
  if(NOT EXISTS "${source}")
    message(FATAL_ERROR "Test font ${source} is missing: run scripts/install-deps.sh")
  endif()
  get_filename_component(name "${font}" NAME)
  file(CREATE_LINK "${source}" "${test_fonts_dir}/fonts/${name}" SYMBOLIC)
endforeach()

# A face with ideographs and vertical metrics, in a folder of its own
# beside (cjk/), for the tests of vertical text, which make configurations
# of their own.
set(test_cjk_font truetype/wqy/wqy-microhei.ttc)
if(NOT EXISTS "/usr/share/fonts/${test_cjk_font}")
  message(FATAL_ERROR "Test font /usr/share/fonts/${test_cjk_font} is missing: run scripts/install-deps.sh")
endif()
file(MAKE_DIRECTORY "${test_fonts_dir}/cjk")
file(CREATE_LINK "/usr/share/fonts/${test_cjk_font}" "${test_fonts_dir}/cjk/wqy-microhei.ttc" SYMBOLIC)

set(TEST_FONTS_METRIC_ALIASES "/usr/share/fontconfig/conf.avail/30-metric-aliases.conf")
if(NOT EXISTS "${TEST_FONTS_METRIC_ALIASES}")
  message(FATAL_ERROR "${TEST_FONTS_METRIC_ALIASES} is missing: run scripts/install-deps.sh")
endif()
set(TEST_FONTS_DIR "${test_fonts_dir}/fonts")
set(TEST_FONTS_CACHE "${test_fonts_dir}/cache")
configure_file("${CMAKE_CURRENT_LIST_DIR}/test-fonts.conf.in" "${test_fonts_dir}/fonts.conf" @ONLY)
set(TAMBER_TEST_FONTS_CONF "${test_fonts_dir}/fonts.conf" CACHE INTERNAL "fontconfig file of the test fonts")
set(TAMBER_TEST_FONTS_DIR "${test_fonts_dir}/fonts" CACHE INTERNAL "Folder of the test fonts")
