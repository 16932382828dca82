#pragma once

#include "imaging/Bitmap.h"

#include <string>

// The three kinds of content of the style table, made from the sample photo at any size:
//   detailed - the photo enlarged with fine grain, as busy as a camera picture;
//   enlarged - the photo enlarged bilinearly, smooth areas and soft edges;
//   flat     - a graphic picture: flat colour areas, hard edges, thin lines.
enum class TableContent { Detailed, Enlarged, Flat };

bool ParseTableContent(const std::string& name, TableContent& content);
const char* TableContentName(TableContent content);

// Width and height with about `megapixels` million pixels at 3:2.
void TablePictureSize(double megapixels, int& width, int& height);

limner::Bitmap TablePicture(TableContent content, int width, int height);
