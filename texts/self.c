#include <stdio.h>
char *s[]={
"/#include <stdio.h>^",
"char *s[]={^$};^",
"void main(void)^",
"{ int i,j,n;^",
"  for (j=0;*s[j]!=NULL;j++)^",
"    for (i=0;s[j][i]!=NULL;i++)^",
"      switch (s[j][i])^",
"      { case #/^#: putchar(#@n#); break;^",
"        case #/##: putchar(#@##); break;^",
"        case #/%#: putchar(#@%#); break;^",
"        case #/@#: putchar(#@@#); break;^",
"        case #/$#: n=0; do^",
"                    printf(%@%/%s@%%,s[n]);^",
"                  while (*s[n++]!=NULL?printf(%,@n%):0); break;^",
"        case #//#: putchar(s[j][++i]); break;^",
"        default : putchar(s[j][i]); break;^",
"      };^",
"    ;^",
"  ;^",
"}",
""};
void main(void)
{ int i,j,n;
  for (j=0;*s[j]!=NULL;j++)
    for (i=0;s[j][i]!=NULL;i++)
      switch (s[j][i])
      { case '^': putchar('\n'); break;
        case '#': putchar('\''); break;
        case '%': putchar('\"'); break;
        case '@': putchar('\\'); break;
        case '$': n=0; do
                    printf("\"%s\"",s[n]);
                  while (*s[n++]!=NULL?printf(",\n"):0); break;
        case '/': putchar(s[j][++i]); break;
        default : putchar(s[j][i]); break;
      };
    ;
  ;
}