#include <stdio.h>
#include <limits.h>
/* The third n++ goes past INT_MAX. */
void main(void)
{ int n=INT_MAX-2,i;
  for (i=0;i<3;i++) { putchar('a'+i); n++; }
}
