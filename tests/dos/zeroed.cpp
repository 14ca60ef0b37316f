// A DOS program for the tests: ends with errorlevel 1 where its zeroed
// data is not all zeros, and then fills it, so that a second run in the
// same place finds it filled unless the start clears it.
namespace {
char zeroed[2048];
}

int main() {
  int status = 0;
  for (char& c : zeroed) {
    if (c != '\0') status = 1;
    c = 'x';
  }
  return status;
}
