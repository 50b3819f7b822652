#include "shell/request_body.h"

#include <gtest/gtest.h>

#include <string>

namespace velmora {
namespace {

// A stream that gives `bytes`, then fails as a vanished file would.
struct BreakingStream {
  GInputStream parent;
};
struct BreakingStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(BreakingStream, breaking_stream, G_TYPE_INPUT_STREAM)

const std::string kBeforeBreak = R"({"query":"Ben)";
int reads = 0;

gssize breaking_read(GInputStream*, void* buffer, gsize count, GCancellable*, GError** error) {
  if (reads++ == 0 && count >= kBeforeBreak.size()) {
    kBeforeBreak.copy(static_cast<char*>(buffer), kBeforeBreak.size());
    return gssize(kBeforeBreak.size());
  }
  g_set_error_literal(error, G_IO_ERROR, G_IO_ERROR_NOT_FOUND, "No such file or directory");
  return -1;
}

void breaking_stream_class_init(BreakingStreamClass* klass) {
  G_INPUT_STREAM_CLASS(klass)->read_fn = breaking_read;
}
void breaking_stream_init(BreakingStream*) {}

TEST(ReadRequestBody, ABodyThatBreaksOffIsAFailureNotAShorterText) {
  reads = 0;
  GInputStream* stream = G_INPUT_STREAM(g_object_new(breaking_stream_get_type(), nullptr));
  auto body = read_request_body(stream);
  g_object_unref(stream);
  ASSERT_FALSE(body.has_value()) << *body;
  EXPECT_EQ(body.error(), "No such file or directory");
}

TEST(ReadRequestBody, ReadsEveryByteOfALongBody) {
  std::string text(3 * 1024 * 1024 + 17, 'x');
  text.back() = 'y';
  GBytes* bytes = g_bytes_new(text.data(), text.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  auto body = read_request_body(stream);
  g_object_unref(stream);
  g_bytes_unref(bytes);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, text);
  EXPECT_EQ(read_request_body(nullptr), std::string());
}

}  // namespace
}  // namespace velmora
