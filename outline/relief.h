// SPDX-License-Identifier: GPL-3.0-or-later
// The knot as a relief: a height map for carving and engraving, and the
// same relief as a closed mesh for printing.
#pragma once
#include <string>

#include "outline/bandcentrelines.h"
#include "outline/outlinetypes.h"

// The relief `widthPx` samples wide (the height follows the knot's aspect):
// background 0; each ribbon raised with a rounded profile; the over strand
// higher than the under strand at every crossing, with a smooth ramp of
// about a ribbon's width each side. False, with the reason, for a size out
// of range.
bool ComputeRelief(const KnotCentrelines& lines, int widthPx, HeightMap* map, std::string* reason);

// The height map as a 16-bit greyscale PNG file whose pixel size makes it
// widthMm wide (for engraving and carving software that reads it). Empty
// when it could not be encoded.
std::string EncodeReliefPng(const HeightMap& map, double widthMm);

// The most samples an STL relief takes along its longer side.
constexpr int kMaxStlSide = 4096;

// The relief as a binary STL file: a plate widthMm x heightMm whose top is
// the height map, baseMm thick where the map is 0 and baseMm + depthMm
// where it is highest; a closed mesh with outward facet normals, flat
// areas merged into larger triangles. Empty for a map of more than
// kMaxStlSide samples on a side.
std::string EncodeReliefStl(const HeightMap& map, double widthMm, double heightMm, double depthMm, double baseMm);
