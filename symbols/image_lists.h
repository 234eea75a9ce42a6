// Ready-made image lists of the icon strips: 32 x 32 pictures whose white
// pixels are transparent.
#pragma once

#include "platform/image_list.h"
#include "symbols/symbols_api.h"

// Six classes that turn one icon strip each into a Platform::ImageList filled by the default
// constructor, so a caller can use the list as soon as it is declared. They add no members of
// their own, and the strip is the only thing that sets them apart for users.
class SYMBOLS_API CFlagImageList : public Platform::ImageList {
 public:
  CFlagImageList();
  ~CFlagImageList() override;
};

class SYMBOLS_API CStatusImageList : public Platform::ImageList {
 public:
  CStatusImageList();
  ~CStatusImageList() override;
};

class SYMBOLS_API CTideImageList : public Platform::ImageList {
 public:
  CTideImageList();
  ~CTideImageList() override;
};

class SYMBOLS_API CWreckObstructionImageList : public Platform::ImageList {
 public:
  CWreckObstructionImageList();
  ~CWreckObstructionImageList() override;
};

class SYMBOLS_API CWreckStatusImageList : public Platform::ImageList {
 public:
  CWreckStatusImageList();
  ~CWreckStatusImageList() override;
};

class SYMBOLS_API CWreckSubmergedImageList : public Platform::ImageList {
 public:
  CWreckSubmergedImageList();
  ~CWreckSubmergedImageList() override;
};
