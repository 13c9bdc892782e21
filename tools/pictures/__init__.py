"""The program's pictures, one module per capability (see tools/make_pictures.py)."""
