# The version lives in project(); this makes it a header for the code.
set(version_dir ${CMAKE_BINARY_DIR}/generated/version)
file(CONFIGURE OUTPUT ${version_dir}/KorvantVersion.h CONTENT
"#pragma once
// Generated from the CMake project version; do not edit.
constexpr const char* kKorvantVersion = \"${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}\";
constexpr int kKorvantBuild = ${PROJECT_VERSION_PATCH};
")
add_library(korvant_version INTERFACE)
target_include_directories(korvant_version INTERFACE ${version_dir})
