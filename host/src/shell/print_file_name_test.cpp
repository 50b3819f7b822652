/*
 * Checks that names from the page become one safe file stem, and that the proposed PDF lands in
 * the documents folder, or in home when that is empty.
 */
#include "shell/print_file_name.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

TEST(PrintFileName, StemIsOneSafeFileName) {
  const std::string long_name(200, 'a');
  // 79 bytes of "a" then "é" (2 bytes): the cut at 80 bytes must not split it.
  const std::string split_char = std::string(79, 'a') + "é";
  // Separators become "-" before leading dots are dropped, so "../../.bashrc" turns into
  // "..-..-.bashrc" and then "-..-.bashrc"; ".." leaves nothing, so "document"; the byte 0xFF
  // becomes U+FFFD.
  struct Case {
    std::string name;
    std::string stem;
  } cases[] = {
      {"ORD-2026-0004", "ORD-2026-0004"},
      {"CERT-2026-0012", "CERT-2026-0012"},
      {"", "document"},
      {"   ", "document"},
      {"../../.bashrc", "-..-.bashrc"},
      {"..", "document"},
      {".hidden", "hidden"},
      {"a/b\\c", "a-b-c"},
      {"/etc/passwd", "-etc-passwd"},
      {"ORD\n2026\t01", "ORD 2026 01"},
      {std::string("ORD\0x", 5), "ORD x"},
      {"Dupont Éloïse 2026-03-05", "Dupont Éloïse 2026-03-05"},
      {long_name, std::string(kPrintNameMaxBytes, 'a')},
      {split_char, std::string(79, 'a')},
      {"ORD\xFF", "ORD\xEF\xBF\xBD"},
      {"  ORD-1  ", "ORD-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(print_file_stem(c.name), c.stem) << "name: " << c.name;
  }
}

TEST(PrintFileName, ProposedInTheDocumentsFolderElseHome) {
  EXPECT_EQ(proposed_print_file("ORD-2026-0004", "/home/dr/Documents", "/home/dr"),
            std::filesystem::path("/home/dr/Documents/ORD-2026-0004.pdf"));
  EXPECT_EQ(proposed_print_file("ORD-2026-0004", "", "/home/dr"),
            std::filesystem::path("/home/dr/ORD-2026-0004.pdf"));
  // As above, "../x" becomes "..-x", whose leading dots go, leaving "-x.pdf" inside the folder.
  EXPECT_EQ(proposed_print_file("../x", "/home/dr/Documents", "/home/dr"),
            std::filesystem::path("/home/dr/Documents/-x.pdf"));
}

}  // namespace
}  // namespace velmora
