"""Reads the reflection markup of C++ headers and writes the matching reflection code."""
