/*
 * Feeds read_request_body three kinds of stream: one that breaks off after a first read, GLib
 * memory streams of known sizes around and far past the ceiling, and one that never ends and
 * counts the bytes it hands out. Both custom streams are minimal GInputStream subclasses whose
 * only behaviour is their read_fn.
 */
#include "shell/request_body.h"

#include <gtest/gtest.h>

#include <algorithm>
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
// Counts the reads made of the breaking stream; it is global, so the test resets it first.
int reads = 0;

gssize breaking_read(GInputStream*, void* buffer, gsize count, GCancellable*, GError** error) {
  // Only the first read succeeds, and only if its buffer can hold the whole prefix; every later
  // read fails, so the reader must not return the prefix as the body.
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
  auto body = read_request_body(stream, kMaxArgumentsBytes);
  g_object_unref(stream);
  // Prints the text wrongly returned if the read was taken as a success.
  ASSERT_FALSE(body.has_value()) << *body;
  EXPECT_FALSE(body.error().too_large);
  EXPECT_EQ(body.error().why, "No such file or directory");
}

TEST(ReadRequestBody, ReadsEveryByteOfALongBody) {
  // This is just over three one-mebibyte chunks and ends in a distinct byte, so losing the last
  // partial chunk would show.
  std::string text(3 * 1024 * 1024 + 17, 'x');
  text.back() = 'y';
  GBytes* bytes = g_bytes_new(text.data(), text.size());
  GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
  auto body = read_request_body(stream, kMaxArgumentsBytes);
  g_object_unref(stream);
  g_bytes_unref(bytes);
  ASSERT_TRUE(body.has_value());
  EXPECT_EQ(*body, text);
  // A null stream is no body and yields the empty text, not a failure.
  EXPECT_EQ(read_request_body(nullptr, kMaxArgumentsBytes).value(), std::string());
}

// A stream that never ends, counting what is read of it.
struct EndlessStream {
  GInputStream parent;
};
struct EndlessStreamClass {
  GInputStreamClass parent_class;
};

G_DEFINE_TYPE(EndlessStream, endless_stream, G_TYPE_INPUT_STREAM)

size_t endless_given = 0;

gssize endless_read(GInputStream*, void* buffer, gsize count, GCancellable*, GError**) {
  std::fill_n(static_cast<char*>(buffer), count, ' ');
  endless_given += count;
  return gssize(count);
}

void endless_stream_class_init(EndlessStreamClass* klass) {
  G_INPUT_STREAM_CLASS(klass)->read_fn = endless_read;
}
void endless_stream_init(EndlessStream*) {}

TEST(ReadRequestBody, ABodyPastItsCeilingIsRefusedWithoutReadingTheRest) {
  // The sizes are one below, at and one past the ceiling, and three times it; only the first two
  // are taken.
  struct Case {
    size_t size;
    bool taken;
  } cases[] = {{kMaxArgumentsBytes - 1, true}, {kMaxArgumentsBytes, true},
               {kMaxArgumentsBytes + 1, false}, {3 * kMaxArgumentsBytes, false}};
  for (const Case& c : cases) {
    std::string text(c.size, ' ');
    // g_bytes_new_static does not copy, so text must outlive the stream, which it does within each
    // iteration.
    GBytes* bytes = g_bytes_new_static(text.data(), text.size());
    GInputStream* stream = g_memory_input_stream_new_from_bytes(bytes);
    auto body = read_request_body(stream, kMaxArgumentsBytes);
    g_object_unref(stream);
    g_bytes_unref(bytes);
    EXPECT_EQ(body.has_value(), c.taken) << c.size;
    if (c.taken) {
      EXPECT_EQ(body->size(), c.size);
    } else {
      EXPECT_TRUE(body.error().too_large) << c.size;
    }
  }

  endless_given = 0;
  GInputStream* endless = G_INPUT_STREAM(g_object_new(endless_stream_get_type(), nullptr));
  auto body = read_request_body(endless, kMaxArgumentsBytes);
  g_object_unref(endless);
  ASSERT_FALSE(body.has_value());
  EXPECT_TRUE(body.error().too_large);
  // Sixteen reads of one mebibyte reach the ceiling, then the reader asks for one more byte: 16
  // MiB + 1 bytes are given, and there is no further read.
  EXPECT_EQ(endless_given, kMaxArgumentsBytes + 1);
}

}  // namespace
}  // namespace velmora
