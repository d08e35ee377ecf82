/*
 * Names the settings section and keys the main window uses, as inline constants, so every file
 * that includes this header shares one definition.
 */
#pragma once

// Section and keys of the main window's settings.
inline const char* const kSectionInternal = "Internal";
inline const char* const kKeyWindowPos = "WindowPos";
inline const char* const kKeyLastFile = "LastFile";
inline const char* const kKeyLastOutput = "LastOutput";
inline const char* const kKeyLastDiffFile = "LastDiffFile";
inline const char* const kKeySmallBlocks = "SmallBlocks";
inline const char* const kKeyRmsSize = "RmsSize";
inline const char* const kKeyAveraging = "Averaging";
inline const char* const kKeyBackground = "Background";
// Unlike the other keys, this one holds a space.
inline const char* const kKeyDbRange = "dB Range";
