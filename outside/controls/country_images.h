// The country flags of the port lists: 96 small pictures, one per country
// of the tide library's country table, in its order (0 "Unknown" ... 95
// "Viking"). The pictures are placeholders drawn here: each country a
// pattern and colours of its own, so that neighbours in a list differ.
#pragma once

#include <string>

#include "platform/image_list.h"

class CCountryImageList : public Platform::ImageList {
 public:
  static constexpr int kCount = 96;
  static constexpr int kWidth = 16;
  static constexpr int kHeight = 11;

  // Makes the list with every flag.
  CCountryImageList();
  // The country of image `index`; "" outside 0 .. 95.
  static std::string CountryName(int index);
};
