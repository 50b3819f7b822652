/*
 * Checks each generated table against the folder it was built from, read from disk at test time.
 * Every file must be present under its root-relative path and decompress to the same bytes, and
 * the table may hold no other entries. Also checks that unpack refuses a wrong size and a
 * truncated stream.
 */
#include "assets/embedded_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace velmora {
namespace {

namespace fs = std::filesystem;

std::string read_file(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Every file of `folder` is in `table` under its path from the folder's root,
// and decompresses to exactly the bytes on disk; the table holds nothing else.
void expect_table_matches_folder(std::span<const EmbeddedFile> table, const fs::path& folder) {
  std::set<std::string> on_disk;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    // generic_string uses '/' separators, as the table's keys do, and the added leading '/' makes
    // the path root-relative.
    std::string path = "/" + fs::relative(entry.path(), folder).generic_string();
    on_disk.insert(path);
    const EmbeddedFile* f = find_file(table, path);
    ASSERT_NE(f, nullptr) << path;
    auto bytes = unpack(*f);
    ASSERT_TRUE(bytes.has_value()) << bytes.error();
    EXPECT_TRUE(*bytes == read_file(entry.path())) << path << " differs from the file on disk";
  }
  std::set<std::string> embedded;
  for (const EmbeddedFile& f : table) embedded.insert(std::string(f.path));
  // Comparing the two sets also catches table entries that have no file on disk.
  EXPECT_EQ(embedded, on_disk);
}

TEST(EmbeddedFiles, PageTableGivesBackEachFileOfTheBuildOutput) {
  expect_table_matches_folder(embedded_page_files(), VELMORA_TEST_DIST_DIR);
  EXPECT_NE(find_file(embedded_page_files(), "/index.html"), nullptr);
}

TEST(EmbeddedFiles, IconTableGivesBackEachIcon) {
  expect_table_matches_folder(embedded_icons(), VELMORA_TEST_ICONS_DIR);
}

TEST(EmbeddedFiles, DamagedBytesAreRefused) {
  // front() needs a non-empty page table.
  const EmbeddedFile& good = embedded_page_files().front();
  EmbeddedFile wrong_size = good;
  // One byte more than the stream yields, so written differs from size and unpack fails.
  wrong_size.size += 1;
  EXPECT_FALSE(unpack(wrong_size).has_value());
  std::vector<uint8_t> cut(good.compressed.begin(),
                           good.compressed.begin() + good.compressed.size() / 2);
  EmbeddedFile truncated{good.path, cut, good.size};
  if (good.size > 0) {
    EXPECT_FALSE(unpack(truncated).has_value());
  }
}

}  // namespace
}  // namespace velmora
