// A program of platform/linux that calls the C library, which is not
// linked: its link must fail on that call.
#include <cstring>

int main() {
  static const char* volatile text = "text";
  return static_cast<int>(std::strlen(text));
}
