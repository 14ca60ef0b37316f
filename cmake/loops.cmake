# Each program, the text it writes, the program whose text that text
# writes when compiled and run, and the compilers that prove it.
set(programs self couplet couplet-c)
set(texts self.c couplet-c.c couplet.pas)
set(partners self couplet-c couplet)
set(compilers "gcc clang tcc pcc mingw" "gcc clang tcc pcc mingw" "fpc")
