// The Shell Link binary file format: header, target item list, LinkInfo, string data and
// the extra-data terminator.
#pragma once

#include <optional>
#include <string>

#include "shelllink/byte_stream.h"
#include "shelllink/link_data.h"

namespace winlayer {

// The file for `link`, saved at the Windows path `linkPath`; the target's attributes,
// times and size are those it has now, and the relative path leads from `relativeTo`
// (the folder of the link unless the caller named another file) to the target.
Bytes EncodeLink(const LinkData& link, const std::wstring& relativeTo);

// nullopt when the bytes are no shell link.
std::optional<LinkData> DecodeLink(const Bytes& file);

}  // namespace winlayer
