#include <stdio.h>
#include <stdlib.h>
#include <string.h>
/* Never frees its block: no pointer to it is left when say returns. */
void say(void)
{ char *s=malloc(4);
  strcpy(s,"abc");
  printf("%s",s);
}
void main(void)
{ say();
}
