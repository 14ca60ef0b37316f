#include <stdio.h>
/* Where char is signed, the byte 0xff is below 0 and ends the loop. */
void main(void)
{ char s[]="abc\377def";
  int i;
  for (i=0;s[i]>0;i++) putchar(s[i]);
}
