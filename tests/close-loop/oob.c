#include <stdio.h>
#include <stdlib.h>
#include <string.h>
/* Reads one byte past a block of three. */
void main(void)
{ char *s=malloc(3); volatile char c; int i;
  memcpy(s,"abc",3);
  for (i=0;i<3;i++) putchar(s[i]);
  c=s[3];
  free(s);
}
