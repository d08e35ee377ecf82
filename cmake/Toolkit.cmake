# Imported targets for wxWidgets (through wx-config), libsndfile and PortAudio.
find_program(WX_CONFIG wx-config REQUIRED)

function(korvant_wx_target name components)
  execute_process(COMMAND ${WX_CONFIG} --cxxflags ${components}
                  OUTPUT_VARIABLE flags OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND ${WX_CONFIG} --libs ${components}
                  OUTPUT_VARIABLE libs OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  separate_arguments(flags UNIX_COMMAND "${flags}")
  separate_arguments(libs UNIX_COMMAND "${libs}")
  add_library(${name} INTERFACE)
  target_compile_options(${name} INTERFACE ${flags})
  target_link_libraries(${name} INTERFACE ${libs})
endfunction()

# Numeric and file-format code links only the base library, so its tests
# need no display.
korvant_wx_target(wx_base "base,net,xml")
korvant_wx_target(wx_gui "std,aui,html,xml,net")

find_package(PkgConfig REQUIRED)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(PORTAUDIO REQUIRED IMPORTED_TARGET portaudio-2.0)
