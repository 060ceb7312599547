"""Generator parts for the sample data folder: pictures, atlas, sounds and XML texts."""
