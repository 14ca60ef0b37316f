#include <stdio.h>
char*s="#include <stdio.h>%cchar*s=%c%s%c;%cvoid main(void){printf(s,10,34,s,34,10,10);}%c";
void main(void){printf(s,10,34,s,34,10,10);}
