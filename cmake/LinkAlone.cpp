// The program of the layer checks: it does nothing, but linking it with one layer, whole, finds every symbol that the
// layer takes from another that it may not know.
int main() {
    return 0;
}
