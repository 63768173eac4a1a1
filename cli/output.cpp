/*
 * Buffers output in a fixed array and writes it to a raw descriptor, keeping the first system
 * error number so that `close` can report it. Stream writes fill the buffer through `xsputn` and
 * `overflow`. `drain` hands the pending bytes to `writeOut`, which loops over partial writes and
 * retries on EINTR. Once an error is recorded or the stream is closed, every later write fails
 * without touching the descriptor. The destructor drains but does not close.
 */
#include "cli/output.h"

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

namespace tarnwick::cli {

namespace {

#ifdef _WIN32
int WriteSome(int descriptor, const char* text, std::size_t count) {
  // `_write` takes an unsigned count, so each call is capped at 1 << 30 bytes and the loop in
  // `writeOut` sends the rest.
  return ::_write(descriptor, text, static_cast<unsigned>(std::min<std::size_t>(count, 1 << 30)));
}
int CloseDescriptor(int descriptor) { return ::_close(descriptor); }
#else
long WriteSome(int descriptor, const char* text, std::size_t count) {
  return ::write(descriptor, text, count);
}
int CloseDescriptor(int descriptor) { return ::close(descriptor); }
#endif

}  // namespace

DescriptorOutput::DescriptorOutput(int descriptor) : descriptor_(descriptor) {
  setp(buffer_.data(), buffer_.data() + buffer_.size());
}

DescriptorOutput::~DescriptorOutput() { drain(); }

bool DescriptorOutput::writeOut(const char* text, std::size_t count) {
  if (error_ != 0 || closed_) return false;
  while (count > 0) {
    // A partial write only advances the text: of 10000 bytes, a first write taking 8192 leaves
    // 1808 for the next call.
    const auto written = WriteSome(descriptor_, text, count);
    if (written < 0) {
      if (errno == EINTR) continue;
      error_ = errno;
      return false;
    }
    if (written == 0) {
      error_ = EIO;  // a write that takes nothing and names no error
      return false;
    }
    text += written;
    count -= static_cast<std::size_t>(written);
  }
  return true;
}

bool DescriptorOutput::drain() {
  const std::size_t pending = static_cast<std::size_t>(pptr() - pbase());
  // The buffer is reset before writing, so bytes whose write fails are dropped rather than sent
  // again later.
  setp(buffer_.data(), buffer_.data() + buffer_.size());
  return pending == 0 || writeOut(buffer_.data(), pending);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
  if (!drain()) return traits_type::eof();
  // EOF as the argument asks for a flush only; `not_eof` reports success.
  if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
  *pptr() = traits_type::to_char_type(c);
  pbump(1);
  return c;
}

int DescriptorOutput::sync() { return drain() ? 0 : -1; }

std::streamsize DescriptorOutput::xsputn(const char* text, std::streamsize count) {
  const auto size = static_cast<std::size_t>(count);
  // With 100 of 8192 bytes used, 8000 bytes fit and are copied; 9000 do not, so the 100 are
  // drained and the 9000 written directly.
  if (size <= static_cast<std::size_t>(epptr() - pptr())) {
    std::memcpy(pptr(), text, size);
    pbump(static_cast<int>(size));
    return count;
  }
  // Longer than the room left: what is buffered goes first, then the text at once.
  if (!drain() || !writeOut(text, size)) return 0;
  return count;
}

int DescriptorOutput::close() {
  if (closed_) return error_;
  drain();
  closed_ = true;
  // An EINTR from close is not recorded, and an error recorded earlier is kept over the close's
  // own.
  if (CloseDescriptor(descriptor_) != 0 && error_ == 0 && errno != EINTR) error_ = errno;
  return error_;
}

void HoldStandardDescriptors() {
#ifndef _WIN32
  for (int descriptor = 0; descriptor <= 2; ++descriptor) {
    // Only a descriptor that fcntl rejects with EBADF is filled; one that is open is left alone.
    if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) continue;
    // Opened the other way round from its use, so that reading standard input or writing
    // standard output there fails with "Bad file descriptor" as it would have.
    const int held = ::open("/dev/null", descriptor == 0 ? O_WRONLY : O_RDONLY);
    // When open already returned the missing number, the descriptor is in place and needs no dup2.
    if (held >= 0 && held != descriptor) {
      ::dup2(held, descriptor);
      ::close(held);
    }
  }
#endif
}

std::string ErrorText(int error) { return std::strerror(error); }

}  // namespace tarnwick::cli
