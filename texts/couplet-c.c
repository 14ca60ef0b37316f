#include <stdio.h>
int  nc=33;
char *c[]={
"/#include <stdio.h>^",
"int  nc=&c;^",
"char *c[]={^$c};^",
"int  np=&p;^",
"char *p[]={^$p};^",
"void main(void)^",
"{ int i,j,n;^",
"  for (j=0;*p[j]!=NULL;j++)^",
"    for (i=0;p[j][i]!=NULL;i++)^",
"      switch (p[j][i])^",
"      { case #/^#: putchar(#@n#); break;^",
"        case #/##: putchar(#@##); break;^",
"        case #/%#: putchar(#@%#); break;^",
"        case #/@#: putchar(#@@#); break;^",
"        case #/$#: i++; n=0;^",
"                  if (p[j][i]==#p#)^",
"                    do printf(%@#/%s@#%,p[n]);^",
"                    while (*p[++n]!=NULL?printf(%,@n%):0);^",
"                  if (p[j][i]==#c#)^",
"                    do printf(%@#/%s@#%,c[n]);^",
"                    while (*c[++n]!=NULL?printf(%,@n%):0);^",
"                  break;^",
"        case #/&#: i++;^",
"                  if (p[j][i]==#p#)^",
"                    printf(%/%d%,np);^",
"                  if (p[j][i]==#c#)^",
"                    printf(%/%d%,nc);^",
"                  break;^",
"        case #//#: i++;^",
"        default : putchar(p[j][i]); break;^",
"      };^",
"    ;^",
"  ;^",
"}",
""};
int  np=35;
char *p[]={
"program Couplet;^",
"const np=&p;^",
"const p:array[0..np]of string=(^$p);^",
"const nc=&c;^",
"const c:array[0..nc]of string=(^$c);^",
"var i,j,n:integer;^",
"begin^",
"  for j:=0 to nc do^",
"    for i:=1 to length(c[j]) do^",
"      case c[j][i] of^",
"      #/^#: writeln;^",
"      #/##: write(####);^",
"      #/%#: write(#%#);^",
"      #/@#: write(#@#);^",
"      #/$#: begin^",
"             inc(i);^",
"             if (c[j][i]=#c#) then^",
"               for n:=0 to nc do^",
"                 writeln(#%#,c[n],#%,#);^",
"             if (c[j][i]=#p#) then^",
"               for n:=0 to np do^",
"                 writeln(#%#,p[n],#%,#);^",
"             write(#%%#);^",
"           end;^",
"      #/&#: begin^",
"             inc(i);^",
"             if c[j][i]=#c# then write(nc);^",
"             if c[j][i]=#p# then write(np);^",
"           end;^",
"      #//#: begin^",
"             inc(i);^",
"             write(c[j][i]);^",
"           end;^",
"      else write(c[j][i]);^",
"      end;^",
"end.",
""};
void main(void)
{ int i,j,n;
  for (j=0;*p[j]!=NULL;j++)
    for (i=0;p[j][i]!=NULL;i++)
      switch (p[j][i])
      { case '^': putchar('\n'); break;
        case '#': putchar('\''); break;
        case '%': putchar('\"'); break;
        case '@': putchar('\\'); break;
        case '$': i++; n=0;
                  if (p[j][i]=='p')
                    do printf("\'%s\'",p[n]);
                    while (*p[++n]!=NULL?printf(",\n"):0);
                  if (p[j][i]=='c')
                    do printf("\'%s\'",c[n]);
                    while (*c[++n]!=NULL?printf(",\n"):0);
                  break;
        case '&': i++;
                  if (p[j][i]=='p')
                    printf("%d",np);
                  if (p[j][i]=='c')
                    printf("%d",nc);
                  break;
        case '/': i++;
        default : putchar(p[j][i]); break;
      };
    ;
  ;
}