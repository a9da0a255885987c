// The programs of names are built and linked, never run (NameChecks.h).
int main()
{
    return 0;
}
