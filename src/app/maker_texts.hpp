#pragma once

#include <string_view>

namespace app {

// The maker's texts that several pages show. Box lines that embed the name
// rely on its 22 characters.
constexpr std::string_view makerName = "Vantrelix Systems Inc.";
// Two blanks, then the telephone and fax numbers: 45 characters.
constexpr std::string_view makerContactLine = "  Tel: (555) 555-0142     Fax: (555) 555-0143";
constexpr std::string_view makerTollFreeLine = "Toll Free: 1-800-555-0199";
constexpr std::string_view welcomeNoticeLine = "Copyright (c) Vantrelix Systems Inc.";
// The same numbers, all three on one line, for the information pages.
constexpr std::string_view makerNumbersLine =
    "Tel: (555) 555-0142   Toll Free: 1-800-555-0199   Fax: (555) 555-0143";
constexpr std::string_view makerSlogan = "Keeping an eye on your business, day and night.";

// The welcome screen's sentence that begins with the maker's name.
constexpr std::string_view makerDisclaimerLine = "Vantrelix Systems Inc. and/or it's employees and/or the";

static_assert(makerName.size() == 22);
static_assert(makerDisclaimerLine.starts_with(makerName));
static_assert(makerContactLine.size() == 45);

}  // namespace app
