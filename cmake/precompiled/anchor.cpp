// The one source of the targets that make the shared precompiled headers.
int main() { return 0; }
